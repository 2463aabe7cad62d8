#include "Program.h"

#include "Random.h"

namespace orvanel {

Program::Program(const QStringList& arguments, std::unique_ptr<RandomSource> random)
    : Form1(arguments, std::move(random))
    , Form2(Form1.tracker(), &Form1)
    , Form3(Form1.tracker(), &Form1)
    , Form4(Form1.tracker(), Form3, &Form3)
    , AboutBox(&Form1)
{
    Form1.SetDialogs(&Form2, &Form3, &AboutBox);
    Form3.SetEditor(&Form4);
}

} // namespace orvanel
