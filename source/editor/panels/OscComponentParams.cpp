/*
 * Builds one oscillator's record of parameter IDs by handing each oscillator-1 ID and the unit
 * number to CONST::forUnit.
 */
#include "editor/panels/OscComponentParams.h"
#include "core/Constants.h"

OscComponentParams OscComponentParams::forOscillator (int index)
{
    // Unit numbers start at 1, so index 0 asks for unit 1 and index 3 for unit 4.
    const auto unit = index + 1;
    OscComponentParams p;
    p.detuneId = CONST::forUnit (CONST::OSC1_DETUNE_ID, unit);
    p.semiId = CONST::forUnit (CONST::OSC1_SEMI_ID, unit);
    p.gainId = CONST::forUnit (CONST::OSC1_GAIN_ID, unit);
    p.panId = CONST::forUnit (CONST::OSC1_PAN_ID, unit);
    p.unisonVoicesId = CONST::forUnit (CONST::OSC1_UNISON_VOICES_ID, unit);
    p.unisonDetuneId = CONST::forUnit (CONST::OSC1_UNISON_DETUNE_ID, unit);
    p.unisonSpreadId = CONST::forUnit (CONST::OSC1_UNISON_SPREAD_ID, unit);
    p.typeId = CONST::forUnit (CONST::OSC1_TYPE_ID, unit);
    p.bypassId = CONST::forUnit (CONST::OSC1_BYPASS_ID, unit);
    // The index itself stays zero-based.
    p.index = index;
    return p;
}
