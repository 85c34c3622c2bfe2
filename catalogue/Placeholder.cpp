// The catalogue comes here.
