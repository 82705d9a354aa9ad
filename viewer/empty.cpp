// Keeps the viewer library non-empty while the program's pieces are added.
