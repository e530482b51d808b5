#pragma once
#include "../editor/Panel.h"
#include <juce_gui_basics/juce_gui_basics.h>
