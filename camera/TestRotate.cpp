#include "camera/TestRotate.h"
