#include "common/trimmed.h"
#include "customers/product_files.h"
#include <QString>
#include <QtCore/QByteArray>
#include <vector>
