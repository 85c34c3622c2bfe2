// What the probe's framework/ reaches up to.
#pragma once
