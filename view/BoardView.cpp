#include "view/BoardView.h"
