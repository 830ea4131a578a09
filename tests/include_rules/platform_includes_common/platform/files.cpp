#include "common/trimmed.h"
