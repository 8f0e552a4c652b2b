#pragma once

// Registers the platform's classes with the window-definition reader.
void registerStandardClasses();
