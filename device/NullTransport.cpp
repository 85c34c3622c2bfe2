/*
 * Hands out one shared, stateless transport, built on first use.
 */
#include "device/NullTransport.h"

CNullTransport* CNullTransport::Get()
{
    static CNullTransport transport;
    return &transport;
}
