// Anchor for the runtime library; the helpers live in their own files.
