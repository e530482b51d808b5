#pragma once
#include "engine/Thing.h"
