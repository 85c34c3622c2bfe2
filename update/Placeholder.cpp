// The update procedure comes here.
