/*
 * Builds envelope index's four IDs by passing the ENV1 IDs and unit index + 1 to CONST::forUnit;
 * index 2 uses unit 3.
 */
#include "editor/panels/AdsrComponentParams.h"
#include "core/Constants.h"

AdsrComponentParams AdsrComponentParams::forEnvelope (int index)
{
    const auto unit = index + 1;
    return { CONST::forUnit (CONST::ENV1_ATTACK_ID, unit), CONST::forUnit (CONST::ENV1_DECAY_ID, unit),
             CONST::forUnit (CONST::ENV1_SUSTAIN_ID, unit), CONST::forUnit (CONST::ENV1_RELEASE_ID, unit), index };
}
