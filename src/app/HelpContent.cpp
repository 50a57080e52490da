#include "HelpContent.h"
