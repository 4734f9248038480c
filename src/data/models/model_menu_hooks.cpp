/*
 * Defines the single hook table, whose pointers stay null until filled.
 */
#include "data/models/model_menu_hooks.h"

DaModelMenuHooks daModelMenuHooks;
