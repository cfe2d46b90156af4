// An empty subsystem still needs one translation unit.
