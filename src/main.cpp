// Host launcher: the terminal front end lands here.
int main() {
  return 0;
}
