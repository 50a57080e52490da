#include "CodeLists.h"
