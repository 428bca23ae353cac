#pragma once
#include "../../catalogue/filter.h"
