// Layer of our own; see the header files beside it.
