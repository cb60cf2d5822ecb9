#include "camera/CommonOnScreenControl.h"
