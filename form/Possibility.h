#pragma once

#include "Composer.h"

#include <string>

namespace Form {

// The caption of the possibility label: "Acduellement <figure> meilichkeiten !".
// The figure multiplies count x factor over the groups whose count is not 0
// (a count of 0 contributes 1). It is exact for every count the fields take.
std::string PossibilityCaption(const CountTexts& counts);

} // namespace Form
