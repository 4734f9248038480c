// The object that carries the precompiled GoogleTest header every test program reuses.
