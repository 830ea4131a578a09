#include "mailing/settings_file.h"
