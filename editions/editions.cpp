// Editions of the client documents: the edition engine and its company profiles.
