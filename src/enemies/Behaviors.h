#pragma once
// Every enemy attack behaviour; each sits beside the unit's AI.

#include "enemies/AttackBehavior.h"
#include "enemies/HookBehavior.h"
#include "enemies/ObstructorBehavior.h"
#include "enemies/PushBehavior.h"
#include "enemies/RamBehavior.h"
#include "enemies/ShootBehavior.h"
#include "enemies/StabBehavior.h"
#include "enemies/TeleportBehavior.h"
#include "enemies/ThrowBombBehavior.h"
