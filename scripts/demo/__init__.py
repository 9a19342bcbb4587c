"""Generators of the demo stage folder: music, pictures and charts, all made from scratch."""
