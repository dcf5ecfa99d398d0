// Only the precompiled headers of the test programs are built from this target.
