#include "camera/ObjectBuilderScript.h"
