"""Libraries of the asset maker, tools/make-assets.py."""
