#include "camera/adInterMenu.h"
