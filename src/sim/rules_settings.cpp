/*
 * Holds the single rules_settings object, zero-initialised until something fills it.
 */
#include "sim/rules_settings.h"

rules_settings rules = {};
