#include "framework/tables.h"

SharedTables sharedTables;
