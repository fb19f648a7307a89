"""The art set's generator; run tools/make_art.py."""
