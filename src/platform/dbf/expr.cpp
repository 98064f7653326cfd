#include "platform/dbf/expr.h"
