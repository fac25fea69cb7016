/*
 * Defines the one shared object that the header declares extern.
 */
#include "sdk/host_if.h"

GhHostIf g_host_if;
