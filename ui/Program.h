#pragma once

#include "About.h"
#include "Delchar.h"
#include "Edchar.h"
#include "Mainwin.h"
#include "Newtarg.h"
#include "Random.h"

#include <memory>

namespace orvanel {

// The program's windows, created once each in this order: the main window
// (whose creation starts the tracker and loads the command line's roster),
// then the dialogs, which live hidden until the end.
struct Program {
    explicit Program(const QStringList& arguments, std::unique_ptr<RandomSource> random = nullptr);

    TForm1 Form1;
    TForm2 Form2;
    TForm3 Form3;
    TForm4 Form4;
    TAboutBox AboutBox;
};

} // namespace orvanel
