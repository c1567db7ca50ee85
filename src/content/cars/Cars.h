// Car templates: the ten traffic kinds A..J and the six player cars. Meshes, textures and
// materials are built once when these are made and shared by every instance.
#pragma once

#include <array>
#include <vector>

#include "platform/engine/Scene.h"

namespace tt {

// Traffic kinds 0..9 in Kind order, lengths from Constants::Auto::SIZE. Each builds a
// UnitTraffic with its wheels, lights, body textures, stand-by object, a kinematic body
// tagged "Traffic" and a trigger.
std::vector<Template> MakeTrafficTemplates(Scene& scene);

// Player cars by car kind 0..5: body, cockpit with two dials, driver and mirror cameras,
// light object, the car package with a tuned drivetrain, UnitAuto and AxisCarController.
std::array<Template, 6> MakePlayerCarTemplates(Scene& scene);

}  // namespace tt
