// Links every object of the station's plain units with nothing but what they may use.
int main() { return 0; }
