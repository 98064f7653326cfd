#include "platform/decimal.h"
