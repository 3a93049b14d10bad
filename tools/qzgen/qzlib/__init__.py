"""Project generator: models, atlases, fonts and sounds of exported projects."""
