// Allowed: OpenAL in its home.
#include <AL/al.h>
#include <AL/alc.h>
