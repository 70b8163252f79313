// The server's "more games" answer: one game a line, fields split by ";".
#include "FuzzSupport.h"
#include "ui/BoxMoreGame.h"

FUZZ_TARGET({ BoxMoreGame::ParseAnswer(std::string(text)); })
