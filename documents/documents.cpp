// Client documents: the documents window, its header, lines and validation, the shipping follow-up.
