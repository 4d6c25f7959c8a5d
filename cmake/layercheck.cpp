// Nothing of its own: each layer's link check is a shared object made of the
// layer's whole library, which may leave no symbol undefined.
