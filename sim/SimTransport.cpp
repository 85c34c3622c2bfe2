// The simulated drive comes here.
