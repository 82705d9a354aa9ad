// Keeps the tools library non-empty before its sources exist.
