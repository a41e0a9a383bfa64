// Typed characters: Escape quits, the others set the run command for the next tick.
#include "shell/qov.h"

void QOV::OnKeyPress(unsigned char code) {
  if (code == 27) EndProgram();
  if (code == '-') n = ReverseRequest;
  if (code == '+' || code == ',') n = ForwardRequest;
  if (code == '/') n = StepBackRequest;
  if (code == '*' || code == ' ' || code == '.') n = StepForwardRequest;
}
