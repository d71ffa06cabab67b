// The end of a command that worked on a 3DS object record: the record's
// arrays and the heap record are freed, and the model's list is empty again.
#pragma once

void DisposeModelRecord();
